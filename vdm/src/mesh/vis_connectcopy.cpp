/*
 * Copies, merges, renumbers, generates and writes meshes held in vis_Connect. Associations are
 * handled by type, 0 to 44, with type 10 carrying the user id, and by entity: the node or element
 * itself, or an element's edges (2) and faces (3). The copying routines read an entity's count
 * first, make room, fetch the list, then set its first value and add the others. An element's
 * topology goes in before its node list, as the call that sets the list takes no length. Some
 * routines borrow an integer vector that grows on demand, either the mesh's own workvec or one the
 * caller hands in.
 */
#include "vis_connect.h"

#include "vis_assoc.h"
#include "vis_group.h"
#include "vis_shape.h"
#include "vis_writeblocks.h"
#include "vsy_adtree.h"
#include "vsy_vector.h"
#include "vut_err.h"

#include <math.h>
#include <stdio.h>

#include <algorithm>
#include <vector>

namespace vis_cmcopy
{
/* the buffer of w holding at least n values, null when it cannot grow */
int* grown(vsy_IntVec* w, int n)
{
    // A request for 0 or fewer values still yields a buffer, so null can only mean that it did not
    // grow.
    if (n < 1)
        n = 1;
    // The size must exceed n, not merely reach it, so one spare place follows the n asked for.
    // With maxelt 16, a request for 15 is met as it stands and one for 16 expands.
    if (w->maxelt <= n)
        vsy_IntVecExpand(w, n);
    // The test is repeated after the expansion, and this is how a failed one is noticed. A pointer
    // obtained earlier may be stale after a later call, so callers fetch it anew for each list.
    if (w->maxelt <= n || !w->vec)
        return NULL;
    return w->vec;
}

// The vector is made on first use and kept in c for later calls, so its contents last only until
// the next user of the same mesh. The result is null when it could not be made, which callers must
// test.
vsy_IntVec* workOf(vis_Connect* c)
{
    if (!c->workvec)
        c->workvec = vsy_IntVecBegin();
    return c->workvec;
}

// Node list of element id in ix, with its length in n. The vector only ever grows, so after a
// short element it still holds the tail of a longer one: go by n, never by ix.size().
void elemList(vis_Connect* c, int id, std::vector<int>& ix, int* n)
{
    int m = 0;
    vis_ConnectNumElemNode(c, id, &m);
    // One place more than needed keeps ix.data() a real address even for an element without nodes.
    if ((int)ix.size() < m + 1)
        ix.resize((size_t)m + 1);
    *n = 0;
    if (m > 0)
        vis_ConnectElemNode(c, id, n, ix.data());
}

// Walks the type 10 value of each entity, one at a time. The search starts from 0, so an empty
// mesh gives 0 and the result is never negative. Ids 5, 12, 7 give 12.
int largestUserId(vis_Connect* c, bool nodes)
{
    int n = 0;
    vis_ConnectNumber(c, nodes ? SYS_NODE : SYS_ELEM, &n);
    int big = 0;
    for (int i = 1; i <= n; i++)
    {
        int id = 0;
        if (nodes)
            vis_ConnectNodeAssoc(c, 10, 1, &i, &id);
        else
            vis_ConnectElemAssoc(c, 10, 1, &i, &id);
        big = std::max(big, id);
    }
    return big;
}

// True when the user id of each entity equals its index, as in a mesh whose numbering was left at
// 1 .. n. It stops at the first mismatch, and an empty mesh counts as true.
bool idsAreIndices(vis_Connect* c, bool nodes)
{
    int n = 0;
    vis_ConnectNumber(c, nodes ? SYS_NODE : SYS_ELEM, &n);
    for (int i = 1; i <= n; i++)
    {
        int id = 0;
        if (nodes)
            vis_ConnectNodeAssoc(c, 10, 1, &i, &id);
        else
            vis_ConnectElemAssoc(c, 10, 1, &i, &id);
        if (id != i)
            return false;
    }
    return true;
}

/* first value set when not 0, the rest added in list order */
void putValues(vis_Connect* c, bool nodes, int type, int index, int num, const int* v)
{
    for (int k = 0; k < num; k++)
    {
        if (k == 0)
        {
            // A zero first value means nothing is set, so it is not stored. The loop goes on all
            // the same: from 0, 5 the 5 is still added.
            if (v[0] == 0)
                continue;
            if (nodes)
                vis_ConnectSetNodeAssoc(c, type, index, v[0]);
            else
                vis_ConnectSetElemAssoc(c, type, index, v[0]);
        }
        else if (nodes)
            vis_ConnectAddNodeAssoc(c, type, index, v[k]);
        else
            vis_ConnectAddElemAssoc(c, type, index, v[k]);
    }
}

// The counterpart of putValues for value lists on edge or face number no of element index, with
// the same treatment of a zero first value.
void putEntValues(vis_Connect* c, int type, int enttype, int index, int no, int num, const int* v)
{
    for (int k = 0; k < num; k++)
    {
        if (k == 0)
        {
            if (v[0] != 0)
                vis_ConnectSetElemEntAssoc(c, type, enttype, index, no, v[0]);
        }
        else
            vis_ConnectAddElemEntAssoc(c, type, enttype, index, no, v[k]);
    }
}

// Circle through three points in space. For (0,0,0), (2,0,0), (0,2,0): n is (0,0,4), nn 16, both
// squared lengths 4, t1 (0,8,0) and t2 (8,0,0), so d is (1,1,0) and the radius is the root of 2.
void circumTri(const double p[3][3], double ctr[3], double* r)
{
    double ab[3], ac[3], n[3];
    for (int k = 0; k < 3; k++)
    {
        ab[k] = p[1][k] - p[0][k];
        ac[k] = p[2][k] - p[0][k];
    }
    n[0] = ab[1] * ac[2] - ab[2] * ac[1];
    n[1] = ab[2] * ac[0] - ab[0] * ac[2];
    n[2] = ab[0] * ac[1] - ab[1] * ac[0];
    double nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    *r = 0.;
    // Points on one line have no circle. The radius 0 set just before is the signal for that, and
    // ctr is left untouched, so a caller must look at r before using the centre.
    if (nn == 0.)
        return;
    double lab = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
    double lac = ac[0] * ac[0] + ac[1] * ac[1] + ac[2] * ac[2];
    /* (|ac|^2 n x ab + |ab|^2 ac x n) / 2|n|^2 */
    double t1[3] = {n[1] * ab[2] - n[2] * ab[1], n[2] * ab[0] - n[0] * ab[2],
                    n[0] * ab[1] - n[1] * ab[0]};
    double t2[3] = {ac[1] * n[2] - ac[2] * n[1], ac[2] * n[0] - ac[0] * n[2],
                    ac[0] * n[1] - ac[1] * n[0]};
    double d[3];
    for (int k = 0; k < 3; k++)
    {
        d[k] = (lac * t1[k] + lab * t2[k]) / (2. * nn);
        ctr[k] = p[0][k] + d[k];
    }
    *r = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// Sphere through four points. The offset d from p[0] to the centre satisfies a[i] . d = |a[i]|^2 /
// 2 for the three edges leaving p[0], solved by Cramer's rule. Unit edges along the axes give b of
// 0.5 each, det 1, and a centre at (0.5, 0.5, 0.5).
void circumTet(const double p[4][3], double ctr[3], double* r)
{
    double a[3][3], b[3];
    for (int i = 0; i < 3; i++)
    {
        b[i] = 0.;
        for (int k = 0; k < 3; k++)
        {
            a[i][k] = p[i + 1][k] - p[0][k];
            b[i] += a[i][k] * a[i][k];
        }
        b[i] *= 0.5;
    }
    double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                 a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                 a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    *r = 0.;
    // Four points in one plane give no sphere: as in circumTri, r stays 0 and ctr is not written.
    // The comparison is exact, so a nearly flat element passes and gets a very distant centre.
    if (det == 0.)
        return;
    double d[3];
    for (int k = 0; k < 3; k++)
    {
        double m[3][3];
        // Matrix a with column k replaced by the right-hand side; its determinant over det is
        // component k.
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                m[i][j] = j == k ? b[i] : a[i][j];
        d[k] = (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0])) /
               det;
        ctr[k] = p[0][k] + d[k];
    }
    *r = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// Smallest axis-parallel box around two nodes, read from their present coordinates. A line
// parallel to an axis gives a box of no thickness in the other directions.
void lineBox(vis_Connect* c, int n1, int n2, double lo[3], double hi[3])
{
    int ix[2] = {n1, n2};
    double x[2][3];
    vis_ConnectCoordsdv(c, 2, ix, x);
    for (int k = 0; k < 3; k++)
    {
        lo[k] = std::min(x[0][k], x[1][k]);
        hi[k] = std::max(x[0][k], x[1][k]);
    }
}
} // namespace vis_cmcopy

// Each node and element i of src becomes noff + i and eoff + i in c. With replace both offsets are
// 0 and c is defined anew with the counts of src; otherwise src goes behind what c already holds.
void vis_ConnectAppend(vis_Connect* c, vis_Connect* src, int replace)
{
    using namespace vis_cmcopy;
    // Appending a mesh to itself would change it while it is being read, and copying it onto
    // itself has nothing to do.
    if (c == src)
        return;
    int snn = 0, sne = 0;
    vis_ConnectNumber(src, SYS_NODE, &snn);
    vis_ConnectNumber(src, SYS_ELEM, &sne);
    int noff = 0, eoff = 0, nuoff = 0, euoff = 0;
    if (replace)
    {
        vis_ConnectPre(c, src->pre);
        vis_ConnectDef(c, snn, sne);
    }
    else
    {
        // The offsets and the largest ids are taken before anything is stored in c, because each
        // node and element added below would change them.
        vis_ConnectNumber(c, SYS_NODE, &noff);
        vis_ConnectNumber(c, SYS_ELEM, &eoff);
        // Plain 1 .. n ids would collide with those of c, so they are moved past its largest one;
        // ids that differ from the indices are kept as they are. If c has 10 nodes with ids up to
        // 100, four plain nodes land at indices 11 to 14 with ids 101 to 104.
        if (idsAreIndices(src, true))
            nuoff = largestUserId(c, true);
        if (idsAreIndices(src, false))
            euoff = largestUserId(c, false);
    }
    std::vector<int> vals(16);
    for (int i = 1; i <= snn; i++)
    {
        double x[1][3];
        vis_ConnectCoordsdv(src, 1, &i, x);
        vis_ConnectSetCoordsdv(c, noff + i, x[0]);
        int uid = 0;
        vis_ConnectNodeAssoc(src, 10, 1, &i, &uid);
        vis_ConnectSetNodeAssoc(c, 10, noff + i, uid + nuoff);
    }
    for (int t = 0; t < 45; t++)
    {
        int flag = 0;
        vis_ConnectAnyNodeAssoc(src, t, &flag);
        // Type 10 was written in the loop above with its offset. Copying it here again would put
        // the unshifted ids back.
        if (t == 10 || !flag)
            continue;
        for (int i = 1; i <= snn; i++)
        {
            int num = 1;
            vis_ConnectNumNodeAssoc(src, t, i, &num);
            // Room for at least one value, so that the fetch has a place to write even if the
            // count comes back 0.
            vals.resize((size_t)std::max(num, 1));
            vis_ConnectAllNodeAssoc(src, t, i, &num, vals.data());
            putValues(c, true, t, noff + i, num, vals.data());
        }
    }
    std::vector<int> ix;
    for (int i = 1; i <= sne; i++)
    {
        int shape = -1, maxi = 0, maxj = 0, maxk = 0;
        vis_ConnectTopology(src, i, &shape, &maxi, &maxj, &maxk);
        vis_ConnectSetTopology(c, eoff + i, shape, maxi, maxj, maxk);
        int n = 0;
        elemList(src, i, ix, &n);
        if (n > 0)
        {
            // The lists hold node indices of src, so they move by the same offset as the nodes
            // did. User ids play no part here.
            for (int k = 0; k < n; k++)
                ix[(size_t)k] += noff;
            vis_ConnectSetElemNode(c, eoff + i, ix.data());
        }
        int uid = 0;
        vis_ConnectElemAssoc(src, 10, 1, &i, &uid);
        vis_ConnectSetElemAssoc(c, 10, eoff + i, uid + euoff);
    }
    for (int t = 0; t < 45; t++)
    {
        int flag = 0;
        vis_ConnectAnyElemAssoc(src, t, &flag);
        if (t != 10 && flag)
            for (int i = 1; i <= sne; i++)
            {
                int num = 1;
                vis_ConnectNumElemAssoc(src, t, i, &num);
                vals.resize((size_t)std::max(num, 1));
                vis_ConnectAllElemAssoc(src, t, i, &num, vals.data());
                putValues(c, false, t, eoff + i, num, vals.data());
            }
        // Values on edges and faces are asked for separately from those of the element, since a
        // type may be present on one and absent on the other. Edge and face numbers within an
        // element do not change; only the element index is shifted.
        for (int ent = 2; ent <= 3; ent++)
        {
            flag = 0;
            vis_ConnectAnyElemEntAssoc(src, t, ent, &flag);
            if (!flag)
                continue;
            for (int i = 1; i <= sne; i++)
            {
                int nent = 0;
                vis_ConnectElemNum(src, ent, i, &nent);
                for (int j = 1; j <= nent; j++)
                {
                    int num = 1;
                    vis_ConnectNumElemEntAssoc(src, t, ent, i, j, &num);
                    vals.resize((size_t)std::max(num, 1));
                    vis_ConnectAllElemEntAssoc(src, t, ent, i, j, &num, vals.data());
                    putEntValues(c, t, ent, eoff + i, j, num, vals.data());
                }
            }
        }
    }
}

void vis_ConnectCopy(vis_Connect* c, vis_Connect* src)
{
    vis_ConnectAppend(c, src, 1);
}

void vis_ConnectCopyAppend(vis_Connect* c, vis_Connect* src)
{
    vis_ConnectAppend(c, src, 0);
}

// Turns node lists that hold user ids into lists of node indices, in place. It must run once only,
// after the nodes have their ids: a second run would take the indices for ids. Both results stay 0
// when every id in the lists was found.
void vis_ConnectResolveNodeIds(vis_Connect* c, int* elemid, int* nodeid)
{
    using namespace vis_cmcopy;
    *elemid = *nodeid = 0;
    int ne = 0;
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    std::vector<int> ix;
    for (int i = 1; i <= ne; i++)
    {
        int n = 0;
        elemList(c, i, ix, &n);
        if (n <= 0)
            continue;
        for (int k = 0; k < n; k++)
        {
            int index = 0;
            vis_ConnectNodeIndex(c, ix[(size_t)k], &index);
            if (index > 0)
                ix[(size_t)k] = index;
            else
            {
                *elemid = i;
                *nodeid = ix[(size_t)k];
            }
        }
        vis_ConnectSetElemNode(c, i, ix.data());
    }
    // The first values of these element associations are node ids as well and are converted the
    // same way. An id without a node becomes 0 here, and elemid and nodeid do not report it.
    const int types[3] = {30, 28, 29};
    for (int t : types)
    {
        int flag = 0;
        vis_ConnectAnyElemAssoc(c, t, &flag);
        if (!flag)
            continue;
        for (int i = 1; i <= ne; i++)
        {
            int v = 0;
            vis_ConnectElemAssoc(c, t, 1, &i, &v);
            if (v == 0)
                continue;
            int index = 0;
            vis_ConnectNodeIndex(c, v, &index);
            vis_ConnectSetElemAssoc(c, t, i, index > 0 ? index : 0);
        }
    }
}

// Builds in c a node for each chosen triangle or tetrahedron of src, at the centre of its
// circumscribed circle or sphere, and a line for each pair of neighbours. A node's index is the
// source element's id, so elements passed over leave gaps in the node numbers, while the lines are
// numbered 1, 2, 3 without gaps.
void vis_ConnectDual(vis_Connect* c, vis_Connect* src, vis_Group* group)
{
    using namespace vis_cmcopy;
    int ne = 0;
    vis_ConnectNumber(src, SYS_ELEM, &ne);
    int lines = 0;
    std::vector<int> ix, adj(64);
    for (int id = 1; id <= ne; id++)
    {
        if (group && !vis_GroupTestIndex(group, id))
            continue;
        int shape = -1, maxi = 0, maxj = 0, maxk = 0;
        vis_ConnectTopology(src, id, &shape, &maxi, &maxj, &maxk);
        if (shape != SYS_SHAPE_TRIANGLE && shape != SYS_SHAPE_TETRAHEDRON)
            continue;
        int n = 0;
        elemList(src, id, ix, &n);
        int nc = shape == SYS_SHAPE_TRIANGLE ? 3 : 4;
        // Only the first three or four nodes of the list enter the geometry; a shorter list cannot
        // supply them.
        if (n < nc)
            continue;
        double p[4][3];
        vis_ConnectCoordsdv(src, nc, ix.data(), p);
        double ctr[3] = {0., 0., 0.}, r = 0.;
        if (nc == 3)
            circumTri(p, ctr, &r);
        else
            circumTet(p, ctr, &r);
        if (r == 0.)
        {
            /* no circle through a flat element: its centroid stands in */
            for (int k = 0; k < 3; k++)
            {
                ctr[k] = 0.;
                for (int j = 0; j < nc; j++)
                    ctr[k] += p[j][k] / nc;
            }
        }
        vis_ConnectSetCoordsdv(c, id, ctr);
        // Triangles meet across edges (2), tetrahedra across faces (3).
        int type = nc == 3 ? 2 : 3;
        int nent = 0;
        vis_ConnectElemNum(src, type, id, &nent);
        int maxne = 0;
        vis_ConnectMaxNodeElem(src, &maxne);
        if ((int)adj.size() < maxne + 64)
            adj.resize((size_t)maxne + 64);
        for (int j = 1; j <= nent; j++)
        {
            int na = 0;
            vis_ConnectElemAdj(src, type, id, j, &na, adj.data());
            for (int k = 0; k < na; k++)
            {
                int other = adj[(size_t)k];
                if (other <= id || (group && !vis_GroupTestIndex(group, other)))
                    continue;
                lines++;
                int con[2] = {id, other};
                vis_ConnectSetTopology(c, lines, SYS_SHAPE_LINE, 2, 0, 0);
                vis_ConnectSetElemNode(c, lines, con);
            }
        }
    }
}

// Fills c with a regular grid of numi by numj by numk nodes, shaped by type: 1 a flat-sided block,
// 2 a cylindrical sector, 3 a spherical one. Arguments are checked before c's mesh is touched, so
// a rejected call changes only the error code.
void vis_ConnectDemo(vis_Connect* c, int type, int shape, int numi, int numj, int numk, float size)
{
    const char* name = "vis_ConnectDemo";
    char msg[96];
    if (type < 1 || type > 3)
    {
        snprintf(msg, sizeof msg, "type= %d", type);
        c->ierr = SYS_ERROR_ENUM;
        vut_reportError(name, SYS_ERROR_ENUM, msg);
        return;
    }
    // At least two nodes along i are needed because a, the number of cells that way, is a divisor
    // further down. The other two directions may be a single layer.
    if (numi < 2 || numj < 1 || numk < 1)
    {
        snprintf(msg, sizeof msg, "numi= %d, numj= %d, numk= %d", numi, numj, numk);
        c->ierr = SYS_ERROR_VALUE;
        vut_reportError(name, SYS_ERROR_VALUE, msg);
        return;
    }
    long long a = numi - 1, b = numj - 1, d = numk - 1;
    // Grid edges in one k layer: a per row times numj rows, plus numi per gap between rows. A 3 by
    // 3 layer gives 2 + 5 * 2 = 12.
    long long lines2 = a + (2LL * numi - 1) * b;
    // Cell faces over all three directions. For 2 by 2 by 2 nodes this is 1 + (1 + 1 * (2 + 2)) *
    // 1 = 6, the sides of one cube.
    long long quads = a * b + (a + b * (numi + 2 * a)) * d;
    long long count;
    int perCell = 1;
    switch (shape)
    {
    case SYS_SHAPE_POINT:
        count = (long long)numi * numj * numk;
        break;
    case SYS_SHAPE_LINE:
        count = d > 0 ? lines2 * numk + (long long)numi * numj * d : lines2;
        break;
    case SYS_SHAPE_TRIANGLE:
        count = 2 * quads;
        perCell = 2;
        break;
    case SYS_SHAPE_QUADRILATERAL:
        count = quads;
        break;
    case SYS_SHAPE_TETRAHEDRON:
        count = 6 * a * b * d;
        perCell = 6;
        break;
    case SYS_SHAPE_PENTAHEDRON:
        count = 2 * a * b * d;
        perCell = 2;
        break;
    case SYS_SHAPE_HEXAHEDRON:
        count = a * b * d;
        break;
    default:
        snprintf(msg, sizeof msg, "shape= %d", shape);
        c->ierr = SYS_ERROR_ENUM;
        vut_reportError(name, SYS_ERROR_ENUM, msg);
        return;
    }
    long long nodes = (long long)numi * numj * numk;
    // The counts are worked out in 64 bits and compared with the int limit before the casts below
    // narrow them.
    if (nodes > 0x7fffffffLL || count > 0x7fffffffLL)
    {
        snprintf(msg, sizeof msg, "numi= %d, numj= %d, numk= %d", numi, numj, numk);
        c->ierr = SYS_ERROR_VALUE;
        vut_reportError(name, SYS_ERROR_VALUE, msg);
        return;
    }
    int ne = (int)count, nn = (int)nodes;
    vis_ConnectDef(c, nn, ne);
    for (int e = 1; e <= ne; e++)
        vis_ConnectSetTopology(c, e, shape, 2, 0, 0);

    /* corners of the cell by grid offsets, then the element tables */
    static const int tets[6][4] = {{0, 1, 2, 5}, {6, 5, 4, 0}, {5, 6, 2, 0},
                                   {4, 7, 6, 3}, {2, 3, 0, 6}, {0, 3, 4, 6}};
    // Both wedges share the plane through corners 0, 2, 4 and 6, and the triangles below are cut
    // along the same diagonal 0-2.
    static const int wedges[2][6] = {{0, 1, 2, 4, 5, 6}, {2, 3, 0, 6, 7, 4}};
    static const int tris[2][3] = {{0, 1, 2}, {2, 3, 0}};
    if (shape == SYS_SHAPE_POINT)
    {
        /* a point of order 2 holds two places: element e takes node e in
           each, so no list is read past what it holds */
        int per = 0;
        vis_ElemNodeNum(shape, 2, 0, 0, &per);
        std::vector<int> at((size_t)std::max(per, 1));
        for (int e = 1; e <= ne; e++)
        {
            std::fill(at.begin(), at.end(), e);
            vis_ConnectSetElemNode(c, e, at.data());
        }
    }
    else
    {
        int e = 0;
        long long layer = (long long)numi * numj;
        // A direction with a single layer has no cells but is still walked once, which lets flat
        // grids produce lines, triangles and quadrilaterals.
        for (long long k = 0; k < std::max(d, 1LL); k++)
            for (long long j = 0; j < std::max(b, 1LL); j++)
                for (long long i = 0; i < a; i++)
                {
                    long long g = 1 + i + numi * (j + numj * k);
                    // Corners 0 to 3 go round the cell in layer k, and 4 to 7 repeat them one
                    // layer on. In a 3 by 3 by 2 grid the layer is 9 and the first cell has nodes
                    // 1, 2, 5, 4, 10, 11, 14, 13.
                    long long cn[8] = {
                        g,         g + 1,         g + numi + 1,         g + numi,
                        g + layer, g + layer + 1, g + layer + numi + 1, g + layer + numi};
                    for (int m = 0; m < perCell; m++)
                    {
                        // Solid shapes on a flat grid have a count of 0 although the loops still
                        // run once, so this stops e from passing the elements defined. The break
                        // leaves only the loop over the cell's parts; the outer loops run on
                        // without storing.
                        if (e >= ne)
                            break;
                        int con[8];
                        int nc = 0;
                        switch (shape)
                        {
                        case SYS_SHAPE_LINE:
                            nc = 2;
                            con[0] = (int)cn[0];
                            con[1] = (int)cn[1];
                            break;
                        case SYS_SHAPE_TRIANGLE:
                            nc = 3;
                            for (int q = 0; q < 3; q++)
                                con[q] = (int)cn[tris[m][q]];
                            break;
                        case SYS_SHAPE_QUADRILATERAL:
                            nc = 4;
                            for (int q = 0; q < 4; q++)
                                con[q] = (int)cn[q];
                            break;
                        case SYS_SHAPE_TETRAHEDRON:
                            nc = 4;
                            for (int q = 0; q < 4; q++)
                                con[q] = (int)cn[tets[m][q]];
                            break;
                        case SYS_SHAPE_PENTAHEDRON:
                            nc = 6;
                            for (int q = 0; q < 6; q++)
                                con[q] = (int)cn[wedges[m][q]];
                            break;
                        default:
                            nc = 8;
                            for (int q = 0; q < 8; q++)
                                con[q] = (int)cn[q];
                            break;
                        }
                        bool inside = true;
                        for (int q = 0; q < nc; q++)
                            inside = inside && con[q] >= 1 && con[q] <= nn;
                        e++;
                        if (inside)
                            vis_ConnectSetElemNode(c, e, con);
                    }
                }
    }

    float di = size / (float)a;
    // A single layer has no spacing, and dividing by its zero cell count is avoided.
    float dj = numj > 1 ? size / (float)b : 0.f;
    float dk = numk > 1 ? size / (float)d : 0.f;
    float zk = 0.f;
    for (int k = 0; k < numk; k++)
    {
        float yj = 0.f;
        for (int j = 0; j < numj; j++)
        {
            float xi = 0.f;
            for (int i = 0; i < numi; i++)
            {
                float x[3];
                if (type == 1)
                {
                    x[0] = xi;
                    x[1] = yj;
                    x[2] = zk;
                }
                else
                {
                    // The angle t runs from 0 to 4.71 radians along i, and the radius grows with k
                    // from size to twice size. With size 1 and numk 3 the radii are 1, 1.5 and 2.
                    // For type 3, pj adds an elevation from 0 to 1.18 radians along j.
                    double t = i * 4.71 / (double)a;
                    double r = size + k * dk;
                    double pj = numj > 1 ? j * 1.18 / (double)b : 0.;
                    if (type == 2)
                    {
                        x[0] = (float)(r * sin(t));
                        x[1] = (float)(j * dj);
                        x[2] = (float)(r * cos(t));
                    }
                    else
                    {
                        x[0] = (float)(r * cos(pj) * sin(t));
                        x[1] = (float)(r * sin(pj));
                        x[2] = (float)(r * cos(pj) * cos(t));
                    }
                }
                // The index follows the same rule as g in the element loop, i fastest and k
                // slowest; the two must agree or the elements join the wrong nodes. The block's
                // coordinates are summed step by step in float, so the far side may miss size by
                // rounding.
                vis_ConnectSetCoords(c, 1 + i + numi * (j + numj * k), x);
                xi += di;
            }
            yj += dj;
        }
        zk += dk;
    }
}

// Gives line id new end nodes and moves its entry in the tree. Mesh and tree use the same number
// for a line, so the two must be changed together.
void vis_ConnectResetLine(vis_Connect* c, vsy_ADTree* tree, int id, int node1, int node2)
{
    int con[2] = {node1, node2};
    vis_ConnectSetElemNode(c, id, con);
    double lo[3], hi[3];
    vis_cmcopy::lineBox(c, node1, node2, lo, hi);
    // The old extent goes out before the new one is stored under the same id, so a search no
    // longer finds the line at its former place.
    vsy_ADTreeRemove(tree, id);
    vsy_ADTreeInsertExtent(tree, id, lo, hi);
}

// On entry count is the number of the last line, and on return that of the new one: with 7 the
// line becomes element 8. Both nodes must already have coordinates, as the box for the tree is
// read from them.
void vis_ConnectAddLine(vis_Connect* c, vsy_ADTree* tree, int node1, int node2, int* count)
{
    (*count)++;
    int con[2] = {node1, node2};
    vis_ConnectSetTopology(c, *count, SYS_SHAPE_LINE, 2, 0, 0);
    vis_ConnectSetElemNode(c, *count, con);
    double lo[3], hi[3];
    vis_cmcopy::lineBox(c, node1, node2, lo, hi);
    vsy_ADTreeInsertExtent(tree, *count, lo, hi);
}

// Gives element newid the topology and the associations of element id in the same mesh. In a map,
// place j - 1 names the old edge or face whose values go to the new number j, and 0 means none. An
// edgemap of 3, 0, 1 gives edge 1 the values of old edge 3, leaves edge 2 alone, and gives edge 3
// those of old edge 1.
void vis_ConnectCopyElemAssoc(vis_Connect* c, int id, int newid, const int* edgemap,
                              const int* facemap)
{
    using namespace vis_cmcopy;
    // Used when the caller passes no map: numbers 1 to 6 keep their place and 7 to 12 receive
    // nothing.
    static const int ownmap[12] = {1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0};
    if (!edgemap)
        edgemap = ownmap;
    if (!facemap)
        facemap = ownmap;
    int shape = -1, maxi = 0, maxj = 0, maxk = 0;
    vis_ConnectTopology(c, id, &shape, &maxi, &maxj, &maxk);
    vis_ConnectSetTopology(c, newid, shape, maxi, maxj, maxk);
    int nedge = 0, nface = 0;
    // Counted on newid, which has the right number of edges and faces only once its topology is
    // set above. A caller's own map needs a place for each of them.
    vis_ConnectElemNum(c, 2, newid, &nedge);
    vis_ConnectElemNum(c, 3, newid, &nface);
    /* the built-in map has twelve places */
    if (edgemap == ownmap)
        nedge = std::min(nedge, 12);
    if (facemap == ownmap)
        nface = std::min(nface, 12);
    vsy_IntVec* w = workOf(c);
    if (!w)
        return;
    for (int t = 0; t < 45; t++)
    {
        if (c->elemassoc[t])
        {
            int num = 1;
            vis_ConnectNumElemAssoc(c, t, id, &num);
            int* v = grown(w, num);
            if (!v)
                return;
            vis_ConnectAllElemAssoc(c, t, id, &num, v);
            for (int k = 0; k < num; k++)
                if (k == 0)
                    vis_ConnectSetElemAssoc(c, t, newid, v[0]);
                else
                    vis_ConnectAddElemAssoc(c, t, newid, v[k]);
        }
        for (int ent = 2; ent <= 3; ent++)
        {
            if (!(ent == 2 ? c->edgeassoc[t] : c->faceassoc[t]))
                continue;
            // Edges and faces differ only in the map and the count, so one loop serves both.
            const int* map = ent == 2 ? edgemap : facemap;
            int nent = ent == 2 ? nedge : nface;
            for (int j = 1; j <= nent; j++)
            {
                int m = map[j - 1];
                if (m == 0)
                    continue;
                int num = 1;
                vis_ConnectNumElemEntAssoc(c, t, ent, id, m, &num);
                int* v = grown(w, num);
                if (!v)
                    return;
                vis_ConnectAllElemEntAssoc(c, t, ent, id, m, &num, v);
                for (int k = 0; k < num; k++)
                    if (k == 0)
                        vis_ConnectSetElemEntAssoc(c, t, ent, newid, j, v[0]);
                    else
                        vis_ConnectAddElemEntAssoc(c, t, ent, newid, j, v[k]);
            }
        }
    }
}

// Merges chosen associations of element srcid in src into element newid of c. The lists transelem
// and transedge of c decide which types travel. The caller supplies the work vector, and the call
// ends early when it cannot grow.
void vis_ConnectTransferElemAssoc(vis_Connect* c, int newid, vis_Connect* src, int srcid,
                                  vsy_IntVec* work)
{
    using namespace vis_cmcopy;
    for (int q = 0; q < c->numtranselem && q < 45; q++)
    {
        int t = c->transelem[q];
        int num = 1;
        vis_ConnectNumElemAssoc(src, t, srcid, &num);
        int* v = grown(work, num);
        if (!v)
            return;
        vis_ConnectAllElemAssoc(src, t, srcid, &num, v);
        // A lone 0 is how an entity without a value answers, so there is nothing to carry over.
        if (num == 1 && v[0] == 0)
            continue;
        // Setting would replace what newid already has, so it is done only while its first value
        // is 0. If newid holds 4 and the source 9, the 9 goes in through the other call and the 4
        // stays first.
        int first = 0;
        vis_ConnectElemAssoc(c, t, 1, &newid, &first);
        for (int k = 0; k < num; k++)
            if (k == 0 && first == 0)
                vis_ConnectSetElemAssoc(c, t, newid, v[0]);
            else
                vis_ConnectUniElemAssoc(c, t, newid, v[k]);
    }
    // Done after the loop, so newid's user id is its own index even when type 10 is among the
    // types carried over.
    vis_ConnectSetElemAssoc(c, 10, newid, newid);
    // Only edge 1 of the source is read and only edge 1 of newid is written.
    for (int q = 0; q < c->numtransedge && q < 45; q++)
    {
        int t = c->transedge[q];
        int num = 1;
        vis_ConnectNumElemEntAssoc(src, t, 2, srcid, 1, &num);
        int* v = grown(work, num);
        if (!v)
            return;
        vis_ConnectAllElemEntAssoc(src, t, 2, srcid, 1, &num, v);
        if (num == 1 && v[0] == 0)
            continue;
        int first = 0;
        vis_ConnectElemEntAssoc(c, t, 2, newid, 1, &first);
        for (int k = 0; k < num; k++)
            if (k == 0 && first == 0)
                vis_ConnectSetElemEntAssoc(c, t, 2, newid, 1, v[0]);
            else
                vis_ConnectUniElemEntAssoc(c, t, 2, newid, 1, v[k]);
    }
}

namespace vis_cmcopy
{
// In text, the numbers but the last are followed by a blank and the last is printed with fmt,
// which must take one int and usually ends the line. In binary the ints go out as they lie in
// memory.
void putInts(FILE* f, bool text, const int* v, int n, const char* fmt)
{
    if (text)
    {
        for (int k = 0; k < n; k++)
            fprintf(f, k + 1 < n ? "%d " : fmt, v[k]);
    }
    else
        fwrite(v, sizeof(int), (size_t)n, f);
}

/* a record in a binary file goes to the blocks, in a text one to the file */
void putRecord(FILE* f, vis_WriteBlocks* out, int index, int no, int num, const int* v)
{
    // A record is the entity's index, the edge or face number (0 for the entity itself) and the
    // count of values, followed by the values.
    int head[3] = {index, no, num};
    if (out)
    {
        out->add(head, sizeof head);
        out->add(v, sizeof(int) * (size_t)num);
        return;
    }
    putInts(f, true, head, 3, "%d\n");
    {
        for (int k = 0; k < num; k++)
        {
            fprintf(f, "%d ", v[k]);
            // Eight values to a line. Testing both conditions at once ends the line just once when
            // num is a multiple of 8; ten values give a line of eight and one of two.
            if ((k + 1) % 8 == 0 || k + 1 == num)
                fputc('\n', f);
        }
    }
}
/* The records of the values of type t of entities 1 .. count: the first
   values asked for a block of entities at a time; an entity with further
   values is asked alone, as every entity once was. What is written is the
   same. */
bool writeFirstValues(vis_Connect* c, bool nodes, int t, int count, FILE* file,
                      vis_WriteBlocks* out, vsy_IntVec* work)
{
    const vis_Assoc* a = (nodes ? c->nodeassoc : c->elemassoc)[t];
    /* a table of one value and no further values (a mesh's node kinds,
       mostly) answers that value for every entity it holds and 0 past
       them: its records are made in a loop of their own, the same bytes */
    if (out && a && !c->gridfun && t != 10 && a->assoc == VIS_ASSOC_CONST && !a->asmsta)
    {
        // Entities beyond the table have the value 0 and get no record, so the loop ends at
        // whichever of the two limits comes first. A constant of 0 writes nothing at all.
        const int last = std::min(count, a->nument);
        const int v = a->asconst;
        // A record here is four ints, 16 bytes, so this is how many of them fit into one block.
        const int most = (int)(vis_WriteBlocks::kBlock / 16);
        for (int i = 1; v != 0 && i <= last;)
        {
            const int m = std::min(last - i + 1, most);
            char* p = out->room(16 * (size_t)m);
            for (int k = 0; k < m; k++, i++)
            {
                const int rec[4] = {i, 0, 1, v};
                memcpy(p + 16 * (size_t)k, rec, sizeof rec);
            }
            out->put(16 * (size_t)m);
        }
        return true;
    }
    const int kBlock = 4096;
    std::vector<int> ids((size_t)kBlock), firsts((size_t)kBlock);
    for (int i0 = 1; i0 <= count; i0 += kBlock)
    {
        // The last block takes what is left: 5000 entities go as 4096 and 904.
        const int nb = std::min(kBlock, count - i0 + 1);
        for (int k = 0; k < nb; k++)
            ids[(size_t)k] = i0 + k;
        if (nodes)
            vis_ConnectNodeAssoc(c, t, nb, ids.data(), firsts.data());
        else
            vis_ConnectElemAssoc(c, t, nb, ids.data(), firsts.data());
        for (int k = 0; k < nb; k++)
        {
            const int i = i0 + k;
            // An entity has a single value when the type has no table of further values, when its
            // index lies past the table, or when its entry there is negative. The value already
            // fetched with the block is then all there is.
            if (!a || !a->asmsta || i > a->maxent || a->asmsta[i] < 0)
            {
                if (firsts[(size_t)k] != 0 && out)
                {
                    /* the record of a single value, whole */
                    const int rec[4] = {i, 0, 1, firsts[(size_t)k]};
                    out->add(rec, sizeof rec);
                }
                else if (firsts[(size_t)k] != 0)
                    putRecord(file, out, i, 0, 1, &firsts[(size_t)k]);
                continue;
            }
            int num = 1;
            if (nodes)
                vis_ConnectNumNodeAssoc(c, t, i, &num);
            else
                vis_ConnectNumElemAssoc(c, t, i, &num);
            int* v = grown(work, num);
            if (!v)
                return false;
            if (nodes)
                vis_ConnectAllNodeAssoc(c, t, i, &num, v);
            else
                vis_ConnectAllElemAssoc(c, t, i, &num, v);
            if (num == 1 && v[0] == 0)
                continue;
            putRecord(file, out, i, 0, num, v);
        }
    }
    return true;
}
} // namespace vis_cmcopy

// Writes the associations of one kind of entity: nodes when entity is 1, otherwise elements or, by
// enttype, their edges or faces. Each type present gets a head of entity, enttype and type, then
// its records, then a row of three zeros.
void vis_ConnectWriteAssoc(vis_Connect* c, int filetype, int entity, int enttype, FILE* file,
                           vsy_IntVec* work)
{
    using namespace vis_cmcopy;
    // A filetype of -1 means text; any other value is written as binary through the blocks.
    bool text = filetype == -1;
    int count = 0;
    vis_ConnectNumber(c, entity == 1 ? SYS_NODE : SYS_ELEM, &count);
    vis_WriteBlocks blocks(file);
    vis_WriteBlocks* out = text ? nullptr : &blocks;
    for (int t = 0; t < 45; t++)
    {
        bool has = entity == 1    ? c->nodeassoc[t] != NULL
                   : enttype == 0 ? c->elemassoc[t] != NULL
                   : enttype == 2 ? c->edgeassoc[t] != NULL
                   : enttype == 3 ? c->faceassoc[t] != NULL
                                  : false;
        if (!has)
            continue;
        int head[3] = {entity, enttype, t};
        if (out)
            out->add(head, sizeof head);
        else
            putInts(file, true, head, 3, "%d\n");
        if (enttype == 0 && !writeFirstValues(c, entity == 1, t, count, file, out, work))
            return;
        // Edges and faces are asked one by one, and the record carries the number j within element
        // i. Those without a value are left out, so a reader must go by the numbers in the
        // records, not by their position.
        for (int i = 1; enttype != 0 && i <= count; i++)
        {
            int nent = 0;
            vis_ConnectElemNum(c, enttype, i, &nent);
            for (int j = 1; j <= nent; j++)
            {
                int num = 1;
                vis_ConnectNumElemEntAssoc(c, t, enttype, i, j, &num);
                int* v = grown(work, num);
                if (!v)
                    return;
                vis_ConnectAllElemEntAssoc(c, t, enttype, i, j, &num, v);
                if (num == 1 && v[0] == 0)
                    continue;
                putRecord(file, out, i, j, num, v);
            }
        }
        // Entity indices start at 1, so a record with index 0 cannot be mistaken for data and
        // marks the end of this type.
        int zero[3] = {0, 0, 0};
        if (out)
            out->add(zero, sizeof zero);
        else
            putInts(file, true, zero, 3, "%d\n");
    }
}
