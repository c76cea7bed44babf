/* Entity groups and sorted id lists picked by the values of a state. */
#include "vis_gridfun.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vis_state_impl.h"
#include "vis_stateops.h"
#include "vut_err.h"
#include "vut_sort.h"

#include <math.h>

#include <vector>

namespace vis_stategroup
{
// Maps an element shape code to its dimension, so the extremum searches can compare like with
// like. Code 2 gives 2, code 9 gives 3, and a code outside 0 to 9 gives 0 rather than reading past
// the table.
int shapeDim(int shape)
{
    static const int dims[10] = {0, 1, 2, 2, 3, 3, 3, 3, 2, 3};
    return shape >= 0 && shape <= 9 ? dims[shape] : 0;
}

// Tests the operators that look only at an entity's own values; one passing value among the n is
// enough. The range test 7 includes its limits and so does the outside test 10, so with lo 1 and
// hi 5 a value of 5 passes both. With n of 0 only operator 8 passes.
bool passes(int oper, const float* v, int n, float lo, float hi)
{
    if (oper == 8)
        return true;
    for (int i = 0; i < n; i++)
    {
        const float x = v[i];
        if ((oper == 7 && x >= lo && x <= hi) || (oper == 9 && x != 0.0f) ||
            (oper == 10 && (x <= lo || x >= hi)))
            return true;
    }
    return false;
}

// Gives the float count for the element value buffers, whose callers skip an element reporting
// more values than this. A maxdatasize of 24 gives 24 * 2 + 16 = 64; a face or edge state with
// maxnode 8 and nval 1 adds 8 * 32 * 1 * 2 = 512, making 576.
size_t room(vis_State* s)
{
    int maxnode = 0;
    if (s->gridfun)
        vis_GridFunMaxElemNode(s->gridfun, &maxnode);
    size_t n = (size_t)(s->maxdatasize > 0 ? s->maxdatasize : s->nval) * 2 + 16;
    if (vis_stateimpl::isFaceEdge(s))
        n += (size_t)(maxnode > 0 ? maxnode : 1) * 32 * (size_t)s->nval * 2;
    return n;
}

// The group may be null, which means no restriction, but the result group must exist. A false
// return means the error is already reported, so callers just return.
bool commonChecks(vis_State* s, int oper, vis_Group* group, vis_Group* result, int parent,
                  const char* name)
{
    if (oper < 7 || oper > 13)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_ENUM, "oper= %d", oper);
        return false;
    }
    // vis_GroupCheck has stored its own code in s->ierr by this point, so the failure is passed to
    // report with that code instead of raising a new one through fail.
    if (group && vis_GroupCheck(group, s->nument, parent, 0, &s->ierr))
    {
        vis_stateimpl::report(name, s->ierr, "Group object");
        return false;
    }
    if (!result)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT, "Group object");
        return false;
    }
    return true;
}

// Preconditions for operators 11 to 13, which need a single number to rank and a way from a node
// to its elements. The node search also sets nrcToo, because it reads exactly one float per node
// into a buffer sized on that basis.
bool localChecks(vis_State* s, bool nrcToo, const char* name)
{
    if (s->nderive != 1 || (nrcToo && s->nrc != 1))
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "non-scalar derived quantity");
        return false;
    }
    // Stays 0 without a grid function, so a missing grid and missing adjacency end in the same
    // error.
    int maxne = 0;
    if (s->gridfun)
        vis_GridFunMaxNodeElem(s->gridfun, &maxne);
    if (maxne == 0)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "no node element adjacency");
        return false;
    }
    return true;
}
} // namespace vis_stategroup

// Stores the lower and then the upper limit used by operators 7 and 10. The order is kept as
// given, so params must hold two floats, smaller first, for the range test to match.
void vis_StateSetGroupParamfv(vis_State* s, int type, const float* params)
{
    if (type != 7)
    {
        vis_stateimpl::fail(s, "vis_StateSetGroupParamfv", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    s->gparam[0] = params[0];
    s->gparam[1] = params[1];
}

// Operators 7 to 10 judge an element by its own values. Operators 11 to 13 look for local minima,
// maxima or either, by comparing it with elements that share a node. Matches are added to result;
// nothing here empties it first.
void vis_StateElemGroup(vis_State* s, int oper, vis_Group* group, vis_Group* result)
{
    const char* name = "vis_StateElemGroup";
    if (s->parenttype != SYS_ELEM && !vis_stateimpl::isFaceEdge(s))
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "not element state");
        return;
    }
    if (!vis_stategroup::commonChecks(s, oper, group, result, SYS_ELEM, name))
        return;
    if (s->maxdatasize == 0)
        return;
    const bool local = oper >= 11;
    if (local && !vis_stategroup::localChecks(s, false, name))
        return;
    const size_t big = vis_stategroup::room(s);
    std::vector<float> v(big), f(big);
    int maxnode = 0, maxne = 0;
    vis_GridFunMaxElemNode(s->gridfun, &maxnode);
    if (local)
        vis_GridFunMaxNodeElem(s->gridfun, &maxne);
    std::vector<int> nodes((size_t)(maxnode > 0 ? maxnode : 1) + 1),
        around((size_t)(maxne > 0 ? maxne : 1) + 1);
    const bool elemNode = s->childtype == 1;
    for (int e = 1; e <= s->nument; e++)
    {
        if (group && !vis_GroupFlag(group, e))
            continue;
        if (!s->dataflag[e])
            continue;
        int ndat = 0, nchild = 0, nsec = 0;
        vis_StateDataNum(s, e, &ndat, &nchild, &nsec);
        if (ndat < 0 || (size_t)ndat > big)
            continue;
        if (!local)
        {
            // Operator 8 passes on the data flag alone, so the values are not fetched and passes
            // does not look at v.
            if (oper != 8)
                vis_StateData(s, 1, &e, v.data());
            if (vis_stategroup::passes(oper, v.data(), ndat, s->gparam[0], s->gparam[1]))
                vis_GroupSetIndex(result, e, 1);
            continue;
        }
        if (ndat < 1)
            continue;
        int shape = 0, maxi = 0, maxj = 0, maxk = 0, n = 0;
        vis_GridFunTopology(s->gridfun, e, &shape, &maxi, &maxj, &maxk);
        const int dim = vis_stategroup::shapeDim(shape);
        vis_StateData(s, 1, &e, v.data());
        vis_GridFunElemNode(s->gridfun, e, &n, nodes.data());
        if (n < 1 || n > maxnode)
            continue;
        // The element is represented by its value range: a neighbour must go above hi to rule out
        // a maximum, or below lo to rule out a minimum. With values 2 to 5, a neighbouring 5
        // changes nothing but a 6 clears isMax.
        float lo = v[0], hi = v[0];
        for (int i = 1; i < ndat; i++)
        {
            lo = v[(size_t)i] < lo ? v[(size_t)i] : lo;
            hi = v[(size_t)i] > hi ? v[(size_t)i] : hi;
        }
        const bool flat = lo == hi;
        bool isMin = true, isMax = true;
        // An element sharing several nodes is met more than once. That does no harm to isMin and
        // isMax, which are only ever cleared, while equal and total start afresh at each node.
        for (int k = 0; k < n; k++)
        {
            int count = 0;
            vis_GridFunNodeElem(s->gridfun, nodes[(size_t)k], &count, around.data());
            if (count > maxne)
                count = maxne;
            int equal = 0, total = 0;
            for (int q = 0; q < count; q++)
            {
                const int g = around[(size_t)q];
                if (g == e || g < 1 || g > s->nument || (group && !vis_GroupFlag(group, g)) ||
                    !s->dataflag[g])
                    continue;
                int gs = 0, gi = 0, gj = 0, gk = 0;
                vis_GridFunTopology(s->gridfun, g, &gs, &gi, &gj, &gk);
                // Neighbours of another dimension are ignored, so a shell attached to a solid does
                // not affect the solid's result.
                if (vis_stategroup::shapeDim(gs) != dim)
                    continue;
                int gd = 0, gc = 0, gsec = 0;
                vis_StateDataNum(s, g, &gd, &gc, &gsec);
                if (gd < 1 || (size_t)gd > big)
                    continue;
                vis_StateData(s, 1, &g, f.data());
                // Unless childtype is 1, one value stands for each element, so only the first
                // value on either side is compared.
                if (!elemNode)
                {
                    const float x = f[0];
                    if (x > v[0])
                        isMax = false;
                    else if (x < v[0])
                        isMin = false;
                    else
                        equal++;
                    total++;
                    continue;
                }
                int gn = 0;
                vis_GridFunNumElemNode(s->gridfun, g, &gn);
                // Limits the loop to the values vis_StateData was reported to supply, so stale
                // entries of f from an earlier neighbour are not compared.
                if (gn > gd)
                    gn = gd;
                for (int i = 0; i < gn; i++)
                {
                    const float x = f[(size_t)i];
                    if (x > hi)
                        isMax = false;
                    else if (x < lo)
                        isMin = false;
                    else if (flat && x == lo)
                        equal++;
                }
                total += gn;
            }
            // Rejects plateaus. If the neighbours at one node all equal a constant element, say 3
            // against 3 and 3, then equal and total are both 2 and it is neither extremum,
            // whatever the other nodes show. The total >= 1 test stops a node without usable
            // neighbours from counting as a plateau.
            if (equal == total && total >= 1)
                isMin = isMax = false;
        }
        if ((oper == 11 && isMin) || (oper == 12 && isMax) || (oper == 13 && (isMin || isMax)))
            vis_GroupSetIndex(result, e, 1);
    }
}

// The node counterpart of vis_StateElemGroup: a node is compared with the nodes of the elements
// around it. Here too matches are added to result without emptying it.
void vis_StateNodeGroup(vis_State* s, int oper, vis_Group* group, vis_Group* result)
{
    const char* name = "vis_StateNodeGroup";
    if (s->parenttype != SYS_NODE)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "not node state");
        return;
    }
    if (!vis_stategroup::commonChecks(s, oper, group, result, SYS_NODE, name))
        return;
    const bool local = oper >= 11;
    if (local && !vis_stategroup::localChecks(s, true, name))
        return;
    if (s->maxdatasize == 0)
        return;
    int maxnode = 0, maxne = 0;
    if (local)
    {
        vis_GridFunMaxElemNode(s->gridfun, &maxnode);
        vis_GridFunMaxNodeElem(s->gridfun, &maxne);
    }
    std::vector<int> nodes((size_t)(maxnode > 0 ? maxnode : 1) + 1),
        around((size_t)(maxne > 0 ? maxne : 1) + 1);
    // v holds one node's values. f holds one scalar for each node of an element, which is enough
    // because localChecks has required nrc and nderive to be 1 before f is used.
    std::vector<float> v((size_t)s->nrc * s->nderive + 16),
        f((size_t)(maxnode > 0 ? maxnode : 1) + 16);
    for (int id = 1; id <= s->nument; id++)
    {
        if (group && !vis_GroupBit(group, id))
            continue;
        if (!s->dataflag[id])
            continue;
        vis_StateData(s, 1, &id, v.data());
        if (!local)
        {
            if (vis_stategroup::passes(oper, v.data(), s->nrc * s->nderive, s->gparam[0],
                                       s->gparam[1]))
                vis_GroupSetIndex(result, id, 1);
            continue;
        }
        const float a = v[0];
        int count = 0;
        vis_GridFunNodeElem(s->gridfun, id, &count, around.data());
        if (count > maxne)
            count = maxne;
        if (count < 1)
            continue;
        bool isMin = true, isMax = true;
        for (int q = 0; q < count; q++)
        {
            const int e = around[(size_t)q];
            int shape = 0, maxi = 0, maxj = 0, maxk = 0, n = 0;
            vis_GridFunTopology(s->gridfun, e, &shape, &maxi, &maxj, &maxk);
            const int dim = vis_stategroup::shapeDim(shape);
            // Only surface and volume elements define a neighbourhood; points and lines take no
            // part in the comparison.
            if (dim != 2 && dim != 3)
                continue;
            vis_GridFunElemNode(s->gridfun, e, &n, nodes.data());
            if (n < 1 || n > maxnode)
                continue;
            // The ids go to vis_StateData as one list, so a single id outside 1 to nument drops
            // the whole element before the read.
            bool ok = true;
            for (int k = 0; k < n && ok; k++)
                ok = nodes[(size_t)k] >= 1 && nodes[(size_t)k] <= s->nument;
            if (!ok)
                continue;
            vis_StateData(s, n, nodes.data(), f.data());
            bool same = true;
            for (int k = 0; k < n; k++)
            {
                if (f[(size_t)k] > a)
                    isMax = false;
                if (f[(size_t)k] < a)
                    isMin = false;
                if (f[(size_t)k] != a)
                    same = false;
            }
            // One constant element touching the node is enough to reject it. With a of 4, an
            // element reading 4, 4, 4, 4 clears both flags even if another reads 4, 1, 2, 3.
            if (same)
                isMin = isMax = false;
        }
        if ((oper == 11 && isMin) || (oper == 12 && isMax) || (oper == 13 && (isMin || isMax)))
            vis_GroupSetIndex(result, id, 1);
    }
}

// Fills idtran with entity ids ordered by value. It gathers parallel arrays of keys, entities and
// positions, sorts an index over the keys, then writes ids through that index. The state must be
// scalar and, if sectioned, have one section selected.
void vis_StateSortIdTran(vis_State* s, vis_Group* group, vis_IdTran* idtran)
{
    const char* name = "vis_StateSortIdTran";
    if (s->nderive != 1 || s->nrc != 1)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Scalar derived quantity required");
        return;
    }
    if (s->sectioned && s->section == 0)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Single section required");
        return;
    }
    if (group && vis_GroupCheck(group, s->nument, s->parenttype, 0, &s->ierr))
    {
        vis_stateimpl::report(name, s->ierr, "Group object");
        return;
    }
    if (s->maxdatasize == 0)
        return;
    // For element data with childtype 1, iparam5 chooses between an entry for each value, stored
    // as element and position, and one entry per element keyed by its mean.
    const bool pairs = s->parenttype == SYS_ELEM && s->childtype == 1 && s->iparam5 == 0;
    const bool mean = s->parenttype == SYS_ELEM && s->childtype == 1 && s->iparam5 != 0;
    std::vector<float> keys, v(vis_stategroup::room(s));
    std::vector<int> ents, pos;
    for (int e = 1; e <= s->nument; e++)
    {
        if (group && !vis_GroupFlag(group, e))
            continue;
        int ndat = 0, nchild = 0, nsec = 0;
        vis_StateDataNum(s, e, &ndat, &nchild, &nsec);
        if (ndat < 1 || (size_t)ndat > v.size())
            continue;
        vis_StateData(s, 1, &e, v.data());
        if (pairs)
            for (int i = 0; i < ndat; i++)
            {
                keys.push_back(s->iparam4 ? fabsf(v[(size_t)i]) : v[(size_t)i]);
                ents.push_back(e);
                pos.push_back(i + 1);
            }
        else
        {
            float x = v[0];
            if (mean)
            {
                double sum = 0.0;
                for (int i = 0; i < ndat; i++)
                    sum += v[(size_t)i];
                x = (float)(sum / ndat);
            }
            // The absolute value is taken after averaging, so values -3 and 1 give a mean of -1
            // and a key of 1, not 2.
            keys.push_back(s->iparam4 ? fabsf(x) : x);
            ents.push_back(e);
            // A placeholder that keeps pos in step with keys and ents; it is not written out in
            // this mode.
            pos.push_back(0);
        }
    }
    const int count = (int)keys.size();
    std::vector<int> order((size_t)count + 1);
    // The sort works through this index and the ids are looked up by it afterwards, so it must
    // start as 0 to count - 1.
    for (int i = 0; i < count; i++)
        order[(size_t)i] = i;
    if (count > 0)
        vut_heapSortFloat(count, keys.data(), order.data());
    vis_IdTranDef(idtran, pairs ? 2 * count : count);
    for (int k = 0; k < count; k++)
    {
        const int item = order[(size_t)k];
        // Output places count from 1, and iparam2 reverses them: with count 3 the first sorted
        // item goes to place 3 instead of 1.
        const int p = s->iparam2 ? count - k : k + 1;
        if (pairs)
        {
            // Each pair takes two consecutive slots, so p of 2 puts the element in slot 3 and its
            // 1-based value position in slot 4. This is why the list was defined with 2 * count
            // entries.
            vis_IdTranSetId(idtran, 2 * p - 1, ents[(size_t)item]);
            vis_IdTranSetId(idtran, 2 * p, pos[(size_t)item]);
        }
        else
            vis_IdTranSetId(idtran, p, ents[(size_t)item]);
    }
}
